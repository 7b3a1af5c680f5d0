// tarvonel: the desktop application.
#include "ApplicationMain.h"

int main(int argc, char** argv)
{
    return runApplication(argc, argv);
}
