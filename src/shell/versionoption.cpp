#include "shell/versionoption.h"

#include "version/version.h"

#include <cstdio>
#include <cstring>

bool AskedForVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // Whatever follows "--" is an argument, and the value of --data or
        // --search may itself read "--version".
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--data") == 0 || std::strcmp(argv[i], "-data") == 0 ||
            std::strcmp(argv[i], "--search") == 0 || std::strcmp(argv[i], "-search") == 0) {
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-version") == 0)
            return true;
    }
    return false;
}

void PrintVersion()
{
    std::printf("nadr %s\n", nadr::kVersion);
}
