#include "run_kokmelo.h"

#include <png.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string buildDir() {
    const char* b = std::getenv("KOKMELO_BUILD");
    return b ? b : ".";
}

} // namespace

StagedFolder::StagedFolder() {
    std::string pattern = (fs::temp_directory_path() / "kokmelo-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::copy(buildDir() + "/stage", path_, fs::copy_options::recursive);
}

StagedFolder::~StagedFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string StagedFolder::write(const std::string& name, const std::string& text) const {
    const std::string p = file(name);
    std::ofstream(p) << text;
    return p;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

pid_t guardedGroup = 0; // in the guardian: the program's process group, once it has one

// The guardian's answer to the test's end (or to the test's own time limit): the whole group goes.
void endGuardedGroup(int) {
    if (guardedGroup > 0) kill(-guardedGroup, SIGKILL);
    _exit(128 + SIGTERM);
}

[[noreturn]] void runInFolder(const std::vector<std::string>& command, const std::string& folder,
                              const std::vector<std::pair<std::string, std::string>>& environment,
                              const std::string& outPath, const std::string& errPath) {
    if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr)) _exit(127);
    if (chdir(folder.c_str()) != 0) _exit(127);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// The program runs in a process group of its own, watched by a guardian process that the test's end takes with it
// (the kernel tells it when its parent dies). Whether the program ends by itself, is stopped at the time limit, or
// the test is killed by CTest's, the guardian ends the whole group: nothing the program started (a virtual display,
// a message box) outlives the test. The guardian exits as the program did.
[[noreturn]] void guard(pid_t test, const std::vector<std::string>& command, const std::string& folder,
                        const std::vector<std::pair<std::string, std::string>>& environment,
                        const std::string& outPath, const std::string& errPath) {
    std::signal(SIGTERM, endGuardedGroup);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != test) _exit(127); // the test ended before the guardian was set up
    const pid_t program = fork();
    if (program == 0) {
        setpgid(0, 0);
        std::signal(SIGTERM, SIG_DFL);
        runInFolder(command, folder, environment, outPath, errPath);
    }
    if (program < 0) _exit(127);
    setpgid(program, program); // as the program does: whichever comes first
    guardedGroup = program;
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    kill(-program, SIGKILL); // whatever it left behind
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    std::signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
    _exit(128 + WTERMSIG(status));
}

} // namespace

KokmeloRun runProgram(const std::vector<std::string>& command, const std::string& folder,
                      const std::vector<std::pair<std::string, std::string>>& environment, int timeoutSeconds) {
    const std::string outPath = folder + "/.run.out", errPath = folder + "/.run.err";
    const pid_t test = getpid();
    const pid_t guardian = fork();
    if (guardian == 0) guard(test, command, folder, environment, outPath, errPath);
    KokmeloRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool killed = false;
    while (waitpid(guardian, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(guardian, SIGTERM);
            waitpid(guardian, &status, 0);
            killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!killed) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readBytes(outPath);
    run.err = readBytes(errPath);
    return run;
}

KokmeloRun runKokmelo(const StagedFolder& stage, const std::vector<std::string>& args,
                      const std::vector<std::string>& prefix, int timeoutSeconds,
                      const std::vector<std::pair<std::string, std::string>>& environment) {
    std::vector<std::string> command = prefix;
    command.push_back(buildDir() + "/kokmelo");
    command.push_back("--module");
    command.push_back(stage.modulePath());
    command.insert(command.end(), args.begin(), args.end());
    return runProgram(command, stage.path(), environment, timeoutSeconds);
}

std::vector<std::string> linesWith(const std::string& text, const std::string& piece) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(piece) != std::string::npos) found.push_back(line);
    return found;
}

bool readPngRgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}
