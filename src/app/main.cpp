#include <cstdio>

int main() {
    std::puts("kemet");
    return 0;
}
