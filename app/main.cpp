/*
 * Turns the command line into an exit code: 2 with the error on stderr when parsing fails, 0 after
 * help or version, otherwise whatever app::Run returns.
 */
#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "slowfire: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("slowfire %s\n", SLOWFIRE_VERSION);
        return 0;
    }
    return app::Run(options);
}
