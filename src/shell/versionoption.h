#pragma once
// "nadr --version": answered before the application object exists, so it
// needs no display and starts no web engine.

// True when the arguments ask for the version ("--version" or "-version",
// as the other options also take one dash).
bool AskedForVersion(int argc, char** argv);

// "nadr VERSION" on stdout.
void PrintVersion();
