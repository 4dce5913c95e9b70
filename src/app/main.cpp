#include <cstdio>

int main() {
    std::puts("starbreak");
    return 0;
}
