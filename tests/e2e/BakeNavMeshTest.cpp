// `slowfire --bake-navmesh` on a copy of the shipped content writes exactly the committed baked
// navmeshes: the committed data is what the baker makes today (a builder change that was not
// re-baked fails here even when it forgot to change the source digests).
#include <gtest/gtest.h>

#include "RunGame.h"

namespace e2e {
namespace {

TEST(BakeNavMesh, RebakingTheShippedContentGivesTheCommittedFiles) {
    TempFolder tmp;
    ASSERT_FALSE(tmp.path.empty());
    const fs::path content = tmp.path / "content";
    fs::copy(SLOWFIRE_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::remove_all(content / "navmesh");
    Outcome o = RunGame(tmp.path, {"--bake-navmesh", "--content", content.string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("scenes/level1.json set0: "), std::string::npos) << o.out;

    const fs::path shipped = fs::path(SLOWFIRE_CONTENT_DIR) / "navmesh";
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(shipped)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), shipped);
        ++files;
        EXPECT_TRUE(Slurp(e.path()) == Slurp(content / "navmesh" / rel))
            << "navmesh/" << rel.generic_string()
            << " differs from what the baker writes (run scripts/bake-navmesh)";
    }
    int written = 0;
    for (auto& e : fs::recursive_directory_iterator(content / "navmesh"))
        written += e.is_regular_file();
    EXPECT_EQ(written, files) << "the baker writes files that are not committed";
    EXPECT_GE(files, 4);
}

}  // namespace
}  // namespace e2e
