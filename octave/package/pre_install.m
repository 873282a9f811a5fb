% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

## pkg install runs this before it builds anything. The compiled functions
## hand Octave's dimension lists to their kernels in place, as 64-bit words,
## and so build only where Octave indexes arrays with 64-bit integers: on a
## 32-bit Octave the installation stops here, before a compiler error could.
## Elsewhere it says that the compiling, which pkg does silently, has begun.
function pre_install (desc)
  if (sizemax () < 2^32)
    error ("linblend:octave32", ...
           ["%s needs a 64-bit Octave: this Octave indexes arrays with ", ...
            "32-bit integers (sizemax () is %d), and the compiled functions ", ...
            "use 64-bit indices. Install Octave for a 64-bit processor ", ...
            "(amd64, arm64, ppc64el, riscv64 or s390x on Debian)."], ...
           desc.name, sizemax ());
  endif
  % pkg prints nothing while it compiles.
  printf ("%s: compiling colblend and vecblend for this machine (20 to 40 s on one core) ...\n", desc.name);
  fflush (stdout);
endfunction
