#include "bracket_table.hpp"

#include <atomic>

namespace interp {

namespace {

bracket_table table;
std::atomic_flag held = ATOMIC_FLAG_INIT;

}  // namespace

bracket_table* lease_bracket_table() noexcept
{
    return held.test_and_set(std::memory_order_acquire) ? nullptr : &table;
}

void return_bracket_table() noexcept { held.clear(std::memory_order_release); }

}  // namespace interp
