// templategen <assets folder>: writes the character, effect, item and match templates under
// templates/ and the menus' showcase models under UI/UIMod.
#include "tools/common/Generator.h"

int main(int argc, char** argv) {
    return Gen::Run("templategen", argc, argv);
}
