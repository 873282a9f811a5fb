// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The loader opens modules through the platform's own library calls (dlopen,
// or LoadLibrary on Windows). What is no module is refused with a reason
// before any call: a file that is not there, and a library without a
// gateway (the host's own libmx). After a call that raises, the count of
// arrays it created stays right and every one of them is freed: each test
// that says a refusal creates nothing relies on that count.

#include "host_fixture.hpp"

#include <stdexcept>
#include <string>

namespace {

struct not_a_module {
    const char* name;
    std::string path;
    const char* reason;
};

TEST(Loader, RefusesWhatIsNoModule)
{
    const not_a_module cases[] = {
        {"missing file", blend::test::module_path("no_such_module"), "cannot open module"},
        {"library without a gateway", BLEND_LIBMX_FILE, "has no MEXFUNCTION"},
    };
    for (const not_a_module& c : cases) {
        try {
            const subhost::module mod(c.path);
            ADD_FAILURE() << c.name << ": " << c.path << " opened as a module";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

// The probe module creates its result and then raises.
TEST(Loader, CountsWhatARaisingCallCreatedAndFreesIt)
{
    const subhost::module probe(blend::test::module_path("alloc_probe"));
    blend::test::inputs in;
    in.add(subhost::double_row({1})).add(subhost::double_row({2}));
    const std::size_t live_before = subhost::live_arrays();
    const subhost::call_result r = probe.call(in.list());
    EXPECT_TRUE(r.raised);
    EXPECT_EQ(r.error_id, "probe:raised");
    EXPECT_EQ(r.output, nullptr);
    EXPECT_EQ(r.arrays_created, 1u);
    EXPECT_EQ(subhost::live_arrays(), live_before);
}

}  // namespace
