/*
 * Checks how output reaches its final name: the temporary name worked out from a path, then what a
 * real folder holds after writes that are dropped and writes that are committed. The second test
 * runs its steps on one folder, so each count of entries depends on the blocks before it.
 */
#include "desktop/files/output_file.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(output_file, temporary_names_stay_legal) {
    // With a NAME_MAX of 255, as on Linux, this is 254 characters. The suffix takes 7, so the name
    // is cut to 248 to end at exactly 255; a leading "d/" is not part of that count.
    const std::string longest(NAME_MAX - 1, 'n');  // with ".png", one short of the limit
    const struct {
        std::string path;
        std::string temp;
    } cases[] = {
        {"a.png", "a.png.XXXXXX"},
        {"out/a.png", "out/a.png.XXXXXX"},
        {"/abs/a.gif", "/abs/a.gif.XXXXXX"},
        {longest, longest.substr(0, NAME_MAX - 7) + ".XXXXXX"},
        {"d/" + longest, "d/" + longest.substr(0, NAME_MAX - 7) + ".XXXXXX"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(temporary_name_for(c.path), c.temp) << c.path;
        const std::string name = fs::path(temporary_name_for(c.path)).filename();
        EXPECT_LE(name.size(), static_cast<size_t>(NAME_MAX)) << c.path;
    }
}

// Written whole or not at all: what was there stays until the new file is complete, and a
// file discarded, or whose write failed, leaves nothing.
TEST(output_file, replaces_a_file_only_when_whole) {
    char name[] = "/tmp/demo-output-XXXXXX";
    const fs::path dir = mkdtemp(name);
    const std::string longest = (dir / std::string(NAME_MAX, 'n')).string();
    const std::string path = (dir / "x.txt").string();
    std::ofstream(path) << "old\n";
    {
        output_file file(path);
        ASSERT_TRUE(file.ok());
        fputs("half", file.stream());
        file.discard();
    }
    {
        output_file file(path);
        fputs("new\n", file.stream());
        // A failure noted by the caller must make commit() refuse, though the stream itself took
        // the text.
        file.fail(ENOSPC);
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.error(), ENOSPC);
    }
    {
        // Neither committed nor discarded: leaving the scope has to clean up.
        output_file file(path);
        fputs("abandoned\n", file.stream());
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\n");
    for (const std::string& p : {path, longest}) {
        output_file file(p);
        fputs("new\n", file.stream());
        // Read back while file is still in scope, so commit() itself must have put the text in
        // place, not the destructor.
        EXPECT_TRUE(file.commit()) << p.size();
        std::ifstream written(p);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "new\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    if (!getenv("KEEP_WORK")) fs::remove_all(dir);
}
