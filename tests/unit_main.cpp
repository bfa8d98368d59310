// The main of every GoogleTest program here. Under CI=true, which must run every case, a
// skipped case is an error, as a missing component is: the program ends with status 1 as soon
// as the case has cleaned up, before GoogleTest reports the skip (which ctest would let pass).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

class skips_fail : public testing::EmptyTestEventListener {
    // End events reach the listeners last added first: this one comes before the report's.
    void OnTestEnd(const testing::TestInfo& test) override {
        if (!test.result()->Skipped()) return;
        printf("[  FAILED  ] %s.%s skipped, and CI=true runs every case\n", test.test_suite_name(),
               test.name());
        fflush(stdout);
        _Exit(1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* ci = getenv("CI");
    if (ci != nullptr && strcmp(ci, "true") == 0) {
        testing::UnitTest::GetInstance()->listeners().Append(new skips_fail);
    }
    return RUN_ALL_TESTS();
}
