#pragma once

namespace TovuApp {
struct Options;
// Plays in a window (the main scene, real input, frames paced to the target rate).
int RunWindowed(const Options& options);
// Renders --frames frames off screen with a fixed frame time and saves the last as PNG.
int RunScreenshot(const Options& options);
}  // namespace TovuApp
