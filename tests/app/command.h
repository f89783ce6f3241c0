// Running the built `seaside` command from tests and reading what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace seaside::test {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a shell command line with standard output and error sent to the two files.
inline Outcome runCommand(const std::string& command, const std::filesystem::path& out,
                          const std::filesystem::path& err) {
    const int raw = std::system((command + " >'" + out.string() + "' 2>'" + err.string() + "'").c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

// A test folder of its own per test, and the command run with its output captured.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("seaside-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the executable with its output captured; XDG_DATA_HOME points into the test folder so
    // no run touches the user's own store.
    Outcome run(const std::string& arguments) {
        const std::string command = "XDG_DATA_HOME='" + (dir_ / "data").string() + "' '" SEASIDE_EXE "' " + arguments;
        return seaside::test::runCommand(command, dir_ / "stdout.txt", dir_ / "stderr.txt");
    }

    std::filesystem::path write(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }

    static std::string sample() { return "'" SEASIDE_SOURCE_DIR "/content/build.json'"; }

    std::filesystem::path dir_;
};

} // namespace seaside::test
