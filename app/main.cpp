/*
 * Hands the arguments to TovuApp::Main and exits with its result.
 */
#include "app/Run.h"

int main(int argc, char** argv) {
    return TovuApp::Main(argc, argv);
}
