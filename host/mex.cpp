// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// libmex stand-in: the error exit, the console and the loader that calls a
// module's gateway.
//
// The error exit records the identifier and the message and jumps back to the
// loader's call frame with longjmp, so it never returns into the module. The
// frames it skips are the gateway's, which hold nothing with a destructor.

#include "host_internal.hpp"
#include "library.hpp"
#include "loader.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <cstring>
#include <string>

namespace subhost {

namespace {

std::string console;
bool echo = false;

// State of the call in progress; calls into the host do not overlap.
std::jmp_buf* error_exit = nullptr;
std::string raised_id;
std::string raised_message;

// The error exit for an error the host raises itself (out of memory).
void raise_in_call(const char* id, const char* message)
{
    MEXERRMSGIDANDTXT(id, message, static_cast<mx_textlen>(std::strlen(id)),
                      static_cast<mx_textlen>(std::strlen(message)));
}

}  // namespace

std::string module_file(const std::string& dir, const std::string& name)
{
    return dir + "/" + name + library_suffix;
}

const std::string& console_text() { return console; }
void clear_console() { console.clear(); }
void echo_console(bool on) { echo = on; }

module::module(const std::string& path) : library_(nullptr), gateway_(nullptr)
{
    std::string error;
    library_ = open_library(path, error);
    if (library_ == nullptr) throw std::runtime_error("cannot open module " + path + ": " + error);
    void* entry = library_symbol(library_, "MEXFUNCTION");
    if (entry == nullptr) {
        close_library(library_);
        throw std::runtime_error("module " + path + " has no MEXFUNCTION");
    }
    gateway_ = reinterpret_cast<decltype(gateway_)>(entry);
}

module::~module() { close_library(library_); }

call_result module::call(const std::vector<array*>& inputs, int nlhs) const
{
    // The gateway may fill output slot 1 even when none is requested.
    std::vector<mx_handle> outputs(static_cast<std::size_t>(nlhs > 1 ? nlhs : 1), 0);
    // Exactly as many input slots as inputs, so that reading a slot the host
    // did not fill is a read past the end of this list.
    std::vector<mx_handle> slots;
    slots.reserve(inputs.size());
    for (array* a : inputs) slots.push_back(handle_of(a));
    const mx_int nlhs_arg = nlhs;
    const mx_int nrhs_arg = static_cast<mx_int>(inputs.size());

    std::vector<array*> created;
    call_result result;
    std::jmp_buf jump;
    detail::set_creation_log(&created);
    detail::set_error_exit(&raise_in_call);
    error_exit = &jump;
    if (setjmp(jump) == 0) {
        gateway_(&nlhs_arg, outputs.data(), &nrhs_arg, slots.empty() ? nullptr : slots.data());
        result.output = array_of(outputs[0]);
        result.arrays_created = created.size();
    } else {
        result.raised = true;
        result.error_id = raised_id;
        result.error_message = raised_message;
        result.arrays_created = created.size();
        for (array* a : created) destroy_array(a);
        created.clear();
    }
    error_exit = nullptr;
    detail::set_error_exit(nullptr);
    detail::set_creation_log(nullptr);
    // Outputs beyond slot 1 are not handed on; free any the module made.
    for (array* a : created) {
        if (a != result.output) destroy_array(a);
    }
    return result;
}

}  // namespace subhost

extern "C" {

void MEXERRMSGIDANDTXT(const char* id, const char* message, mx_textlen id_len, mx_textlen message_len)
{
    subhost::raised_id.assign(id, static_cast<std::size_t>(id_len));
    subhost::raised_message.assign(message, static_cast<std::size_t>(message_len));
    if (subhost::error_exit == nullptr) {
        std::fprintf(stderr, "host error outside a call: %s: %s\n", subhost::raised_id.c_str(),
                     subhost::raised_message.c_str());
        std::abort();
    }
    std::longjmp(*subhost::error_exit, 1);
}

mx_int MEXPRINTF(const char* text, mx_textlen text_len)
{
    subhost::console.append(text, static_cast<std::size_t>(text_len));
    if (subhost::echo) std::fwrite(text, 1, static_cast<std::size_t>(text_len), stdout);
    return static_cast<mx_int>(text_len);
}

}  // extern "C"
