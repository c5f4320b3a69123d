/*
 * Declares the call that runs the program and returns its exit status.
 */
#pragma once

namespace fk {
int RunProgram(int argc, char** argv);
}
