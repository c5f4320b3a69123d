#include "app/Program.h"

int main(int argc, char** argv) { return fk::RunProgram(argc, argv); }
