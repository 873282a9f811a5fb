// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The loader opens modules through the platform's own library calls (dlopen,
// or LoadLibrary on Windows). What is no module is refused with a reason
// before any call: a file that is not there, and a library without a
// gateway (the host's own libmx).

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
        {"missing file", blendtest::module_path("no_such_module"), "cannot open module"},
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

}  // namespace
