/*
 * Passes the command line on and exits with RunPellomire's status.
 */
#include "app/program.h"

int main(int argc, char** argv) { return pellomire::RunPellomire(argc, argv); }
