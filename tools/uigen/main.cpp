// uigen <assets/UI folder>: writes every UI template group (screens/*.cpp) into the folder.
#include "tools/common/Generator.h"

int main(int argc, char** argv) {
    return Gen::Run("uigen", argc, argv);
}
