/*
 * Prints a start-up notice and exits with status 0.
 */
#include <cstdio>

int main()
{
    std::puts("Vistrel v1.1.259: the main window is not there yet; the model library is built.");
    return 0;
}
