#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: starbreak-art OUTDIR\n", stderr);
        return 1;
    }
    std::filesystem::create_directories(argv[1]);
    return 0;
}
