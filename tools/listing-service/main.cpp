// zorv-listing-service: the sample listing service for development and tests (see README.md
// beside this file). Serves on 127.0.0.1 until SIGINT or SIGTERM.
#include "tools/listing-service/ServiceOptions.h"

#include <csignal>
#include <fstream>
#include <iostream>

namespace {

// The number goes to a sibling ".tmp" file that is then renamed. Both lie in the same folder, so
// the rename replaces the target in one step, and a program waiting for the port file finds no
// half-written number.
bool writePortFile(std::filesystem::path const& file, int port)
{
    auto temporary = file;
    temporary += ".tmp";
    {
        // The inner block closes the stream, and with it flushes the text, before the rename
        // below.
        std::ofstream out(temporary, std::ios::trunc);
        out << port << "\n";
        if (!out)
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}

int main(int argc, char** argv)
{
    auto options = listing::ServiceOptionsParser::parse({ argv + 1, argv + argc });
    if (!options) {
        std::cerr << "zorv-listing-service: " << options.error() << "\n";
        return 2;
    }
    if (options.value().isHelp) {
        std::cout << listing::ServiceOptionsParser::usage();
        return 0;
    }
    // The handler threads must not take the signals: they are waited for below.
    sigset_t signals;
    // Blocked before the service starts, because new threads inherit the mask of the thread that
    // creates them. A signal that arrives during start-up stays pending until sigwait below takes
    // it.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto service = listing::ListingService::start(options.value().settings);
    if (!service) {
        std::cerr << "zorv-listing-service: " << service.error() << "\n";
        return 1;
    }
    auto& running = *service.value();
    if (options.value().portFile && !writePortFile(*options.value().portFile, running.port())) {
        std::cerr << "zorv-listing-service: the port file " << options.value().portFile->string()
                  << " cannot be written.\n";
        return 1;
    }
    // The closing endl flushes, so a reader behind a pipe gets the addresses before this thread
    // goes to sleep in sigwait.
    std::cout << "Listing service: " << running.serviceUrl() << "\n"
              << "  version files: " << running.versionFolderUrl() << "\n"
              << "  switches: " << running.baseUrl() << "/control/\n"
              << "  database: " << running.database().path().string() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    running.stop();
    return 0;
}
