// zorv-shape: prints each line of its input shaped into presentation forms in visual order,
// the form in which Persian text is kept in the artwork library (text is drawn as given).
#include "src/persian/Unicode.h"

#include <iostream>
#include <string>

int main()
{
    app::Unicode shaper;
    std::string line;
    while (std::getline(std::cin, line))
        std::cout << shaper.toUnicode(line) << "\n";
    return 0;
}
