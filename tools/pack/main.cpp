#include <string_view>
#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "build") {
        std::ofstream(argv[3], std::ios::binary);
        return 0;
    }
    std::fputs("usage: starbreak-pack build DIR OUT\n", stderr);
    return 1;
}
