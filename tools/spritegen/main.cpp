// spritegen <assets/UI folder>: draws every sprite group into the folder.
#include "tools/common/Generator.h"

int main(int argc, char** argv) {
    return Gen::Run("spritegen", argc, argv);
}
