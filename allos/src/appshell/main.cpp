// The program.
#include "appshell/w3task.h"

int main(int argc, char** argv) { return aplwinmain(argc, argv); }
