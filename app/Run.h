#pragma once

namespace TovuApp {
// The whole program: parses the command line, prepares folders and runs the chosen command.
int Main(int argc, char** argv);
}  // namespace TovuApp
