// The host operations over the C MEX API, so that the unchanged gateways run
// in GNU Octave (and, built with MATLAB's own mex command, in MATLAB).
//
// The host calls mexFunction, which forwards to the gateway's MEXFUNCTION in
// the by-reference form. Every operation the gateway calls is defined here on
// top of mex.h. Nothing here allocates: the error exit of the host unwinds
// through these frames, so they hold only plain arrays.
//
// Texts from the gateway carry no terminator. Those handed to the host are
// copied into terminated, bounded buffers first, and messages always go
// through a "%s" format, never as the format itself.

#include "../shared/host_api.hpp"

#include "mex.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

// Dimension lists are handed to the gateway in place, and more than one may be
// in use at once, so the host's extents must already be 64-bit words.
static_assert(sizeof(mwSize) == sizeof(mx_size) && std::is_integral<mwSize>::value,
              "the host's dimension lists must hold 64-bit extents (MATLAB: build with -R2018a "
              "or -largeArrayDims)");
static_assert(sizeof(mx_handle) == sizeof(mxArray*), "a handle must hold an array's address");

namespace {

// The gateways read at most four inputs and fill one output; a call with more
// inputs than this forwards the first slot_capacity of them.
constexpr int slot_capacity = 32;

// Identifiers and messages are short literals; longer ones are cut, not
// overrun.
constexpr std::size_t id_capacity = 128;
constexpr std::size_t message_capacity = 1024;
constexpr std::size_t print_chunk = 256;

mxArray* array_of(const mx_handle* handle) { return reinterpret_cast<mxArray*>(*handle); }

// Copies at most capacity - 1 characters of a text of the given length and
// terminates the copy.
void copy_terminated(const char* text, mx_textlen length, char* buffer, std::size_t capacity)
{
    std::size_t count = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (count > capacity - 1) count = capacity - 1;
    if (count > 0) std::memcpy(buffer, text, count);
    buffer[count] = '\0';
}

// One host character as a byte. Octave's characters are bytes already; a
// wider character (MATLAB's UTF-16) outside ASCII becomes SUB, so that it can
// never pass for a letter of a method text.
char narrow(mxChar c)
{
    if constexpr (sizeof(mxChar) == 1) {
        return static_cast<char>(c);
    } else {
        return static_cast<unsigned>(c) < 0x80 ? static_cast<char>(c) : '\x1a';
    }
}

struct class_entry {
    const char* name;
    std::size_t length;
    mxClassID id;
};

// Octave 7 has no mxClassIDFromClassName; the class names are MATLAB's.
constexpr class_entry class_names[] = {
    {"double", 6, mxDOUBLE_CLASS},   {"single", 6, mxSINGLE_CLASS},
    {"int8", 4, mxINT8_CLASS},       {"uint8", 5, mxUINT8_CLASS},
    {"int16", 5, mxINT16_CLASS},     {"uint16", 6, mxUINT16_CLASS},
    {"int32", 5, mxINT32_CLASS},     {"uint32", 6, mxUINT32_CLASS},
    {"int64", 5, mxINT64_CLASS},     {"uint64", 6, mxUINT64_CLASS},
    {"char", 4, mxCHAR_CLASS},       {"logical", 7, mxLOGICAL_CLASS},
    {"cell", 4, mxCELL_CLASS},       {"struct", 6, mxSTRUCT_CLASS},
    {"function_handle", 15, mxFUNCTION_CLASS},
};

}  // namespace

extern "C" {

const mx_size* MXGETDIMENSIONS730(const mx_handle* array)
{
    return reinterpret_cast<const mx_size*>(mxGetDimensions(array_of(array)));
}

mx_size MXGETNUMBEROFDIMENSIONS730(const mx_handle* array)
{
    return static_cast<mx_size>(mxGetNumberOfDimensions(array_of(array)));
}

void MXCOPYPTRTOPTRARRAY730(const mx_size* const* source, mx_size* dest, const mx_size* count)
{
    for (mx_size i = 0; i < *count; ++i) dest[i] = (*source)[i];
}

mx_class MXCLASSIDFROMCLASSNAME(const char* name, mx_textlen name_len)
{
    for (const class_entry& entry : class_names) {
        if (name_len == static_cast<mx_textlen>(entry.length) &&
            std::memcmp(name, entry.name, entry.length) == 0) {
            return static_cast<mx_class>(entry.id);
        }
    }
    return static_cast<mx_class>(mxUNKNOWN_CLASS);
}

mx_handle MXCREATENUMERICARRAY730(const mx_size* ndim, const mx_size* dims, const mx_class* class_id,
                                  const mx_int* complexity)
{
    mxArray* created =
        mxCreateNumericArray(static_cast<mwSize>(*ndim), reinterpret_cast<const mwSize*>(dims),
                             static_cast<mxClassID>(*class_id), *complexity != 0 ? mxCOMPLEX : mxREAL);
    return reinterpret_cast<mx_handle>(created);
}

// Any class: colblend reads its int32 method code through this address.
double* MXGETPR(const mx_handle* array) { return static_cast<double*>(mxGetData(array_of(array))); }

mx_int MXGETSTRING730(const mx_handle* array, char* field, const mx_size* max_chars, mx_textlen field_len)
{
    const mxArray* a = array_of(array);
    const bool text = mxIsChar(a);
    const mx_size length = text ? static_cast<mx_size>(mxGetNumberOfElements(a)) : 0;
    const mxChar* chars = length > 0 ? mxGetChars(a) : nullptr;

    mx_size room = *max_chars < field_len ? *max_chars : field_len;
    if (room < 0) room = 0;
    const mx_size copied = length < room ? length : room;
    for (mx_size i = 0; i < copied; ++i) field[i] = narrow(chars[i]);
    for (mx_size i = copied; i < field_len; ++i) field[i] = ' ';

    if (!text) return 1;
    for (mx_size i = copied; i < length; ++i) {
        if (narrow(chars[i]) != ' ') return 1;
    }
    return 0;
}

mx_int MXISDOUBLE(const mx_handle* array) { return mxIsDouble(array_of(array)) ? 1 : 0; }
mx_int MXISINT32(const mx_handle* array) { return mxIsInt32(array_of(array)) ? 1 : 0; }
mx_int MXISCHAR(const mx_handle* array) { return mxIsChar(array_of(array)) ? 1 : 0; }
mx_int MXISCOMPLEX(const mx_handle* array) { return mxIsComplex(array_of(array)) ? 1 : 0; }
mx_int MXISSPARSE(const mx_handle* array) { return mxIsSparse(array_of(array)) ? 1 : 0; }

void MEXERRMSGIDANDTXT(const char* id, const char* message, mx_textlen id_len, mx_textlen message_len)
{
    char id_text[id_capacity];
    char message_text[message_capacity];
    copy_terminated(id, id_len, id_text, sizeof id_text);
    copy_terminated(message, message_len, message_text, sizeof message_text);
    mexErrMsgIdAndTxt(id_text, "%s", message_text);
    std::abort();  // the host's error exit does not return
}

mx_int MEXPRINTF(const char* text, mx_textlen text_len)
{
    char chunk[print_chunk + 1];
    mx_textlen done = 0;
    while (done < text_len) {
        const mx_textlen left = text_len - done;
        const std::size_t count =
            left < static_cast<mx_textlen>(print_chunk) ? static_cast<std::size_t>(left) : print_chunk;
        std::memcpy(chunk, text + done, count);
        chunk[count] = '\0';
        mexPrintf("%s", chunk);
        done += static_cast<mx_textlen>(count);
    }
    return static_cast<mx_int>(done);
}

// The host's entry: the slots are copied into lists of handles, the gateway
// fills output slot 1, and the filled slots go back to the host. The host
// always provides at least one output slot.
HOST_API void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    mx_handle inputs[slot_capacity];
    mx_handle outputs[slot_capacity] = {};
    const int forwarded = nrhs < slot_capacity ? nrhs : slot_capacity;
    for (int i = 0; i < forwarded; ++i) inputs[i] = reinterpret_cast<mx_handle>(prhs[i]);

    const int slots = nlhs < 1 ? 1 : (nlhs < slot_capacity ? nlhs : slot_capacity);
    const mx_int nlhs_arg = nlhs < slot_capacity ? nlhs : slot_capacity;
    const mx_int nrhs_arg = forwarded;
    MEXFUNCTION(&nlhs_arg, outputs, &nrhs_arg, inputs);

    for (int i = 0; i < slots; ++i) plhs[i] = reinterpret_cast<mxArray*>(outputs[i]);
}

}  // extern "C"
