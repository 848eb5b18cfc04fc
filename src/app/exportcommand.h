#pragma once

// The headless export (quillmere --ics): the events that start-up would find, in an
// exporter's form on standard output, for the clock's today (which --date sets). Nothing is
// written. Unreadable sources are said on standard error, one line each, and make the exit
// status 1; the export of the rest is written all the same.

#include <cstdio>

class Application;
class Exporter;

class ExportCommand
{
public:
    // On the parts of an application made with headless parts (Application::headlessParts).
    static int run(Application& application, const Exporter& exporter, std::FILE* out,
                   std::FILE* err);
};
