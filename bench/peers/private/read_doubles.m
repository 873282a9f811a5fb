% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The doubles of a raw file of native-endian doubles, as a column.
function v = read_doubles (path)
  fid = fopen (path, "r");
  if (fid < 0)
    error ("read_doubles: cannot open %s", path);
  endif
  v = fread (fid, Inf, "double");
  fclose (fid);
endfunction
