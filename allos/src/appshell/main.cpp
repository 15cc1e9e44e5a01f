// The program.
#include "appshell/w3task.h"
#ifdef _WIN32
#include "winshell/winapp.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    winshell_install();
#endif
    return aplwinmain(argc, argv);
}
