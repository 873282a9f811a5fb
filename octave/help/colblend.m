% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% COLBLEND  Piecewise-linear interpolation and linear extrapolation of every column of a table.
%
%   YI = colblend (X, Y, XI)
%   YI = colblend (X, Y, XI, METHOD)
%
%   Interpolates the value table Y, given at the edges X, along its first
%   dimension at the queries XI. A query before the first edge or beyond the
%   last one is extended along the first or the last segment (linear
%   extrapolation).
%   For finite queries within the edges and a few segment widths beyond
%   them, on strictly rising or falling edges, that is what
%   interp1 (X, Y, XI, "linear", "extrap") gives, up to rounding in the
%   last bits. Far outside the edges, with NaN or Inf values, on steps and
%   on unsorted edges the two differ, as listed below.
%
%   Which function, which method:
%     one vector of values                      vecblend (X, Y, XI)
%     a table, one row per edge (n-by-d2 or     colblend (X, Y, XI)
%       n-by-d2-by-d3), all columns at once
%     edges exactly equally spaced, such as     add int32 (1) here, 'equi'
%       0:n-1 or integer time stamps            in vecblend: the fast path
%     unequal, nearly equal (linspace, 0:0.1:1) leave METHOD out: the
%       measured time stamps (datenum, POSIX    search is right for all
%       seconds) or repeated edges
%     nearest, spline, pchip, or NaN outside    interp1
%       the edges instead of extrapolation
%
%   Inputs (X, Y and XI are real, full double arrays):
%     X       edge vector: a row or column of n >= 2 values. Either rising
%             (X(2) > X(1), no later value below its predecessor; repeated
%             values are allowed after the first pair) or strictly falling.
%     Y       value table: n-by-d2 or n-by-d2-by-d3, one row per edge.
%     XI      query vector: a row or a column of m values, or empty.
%     METHOD  optional int32 method code (its first element is used):
%               (none)    bisection search, the safe default: right for
%                         every accepted X.
%               int32(1)  uniform grid: the segment is found with one
%                         division from X(1) and the spacing X(2) - X(1).
%                         The fast path, exact only when the edges are
%                         exactly equally spaced (see below).
%               other     int32 codes: the search.
%             A double 1 is refused: write int32(1). A text such as 'equi'
%             is refused too: method texts belong to vecblend. Inputs after
%             the fourth are ignored.
%
%   Output (one only):
%     YI      m-by-d2 (or m-by-d2-by-d3): Y's shape with m rows, whether XI
%             is a row or a column. Empty when XI is empty.
%
%   Every value is Y(k)*w + Y(k+1)*(1 - w), w = 1 - (q - X(k))/(X(k+1) - X(k)),
%   each operation rounded once (no fused multiply-add), so results are the
%   same bit for bit on every machine.
%
%   Where colblend differs from interp1 (X, Y, XI, "linear", "extrap"):
%     - Queries Inf and -Inf give NaN, unless the two values of the end
%       segment they extend have opposite signs (then Inf or -Inf, as from
%       interp1); interp1 gives Inf or -Inf wherever that segment is not
%       flat. A NaN query gives NaN in both.
%     - A repeated interior edge, X(k) == X(k+1), is a step: a query below
%       it uses the segment before, a query above it the segment after,
%       and a query exactly on it gives the value before the step, Y(k)
%       (the limit from below, interp1's "left" value), where interp1
%       gives the value after it, Y(k+1), unless given "left". With X = [0 1 1 2] and Y = [0 1 5 6]', the query 1 gives 1
%       here and 5 from interp1; 1.5 gives 5.5 from both. On the uniform
%       grid (for which such edges are not equally spaced anyway) the
%       queries that land in the step's zero-width segment give NaN.
%     - A repeated last edge, X(n-1) == X(n), as a duplicated final time
%       stamp gives: the last segment has zero width, so every query at or
%       beyond X(n) gives NaN, with both methods; interp1 extends the
%       segment before it. Drop the duplicate.
%     - NaN or Inf values in Y: queries in the two segments beside such a
%       value give NaN (or Inf) in both, but the edges at their far ends
%       are taken differently. A query exactly on an edge of rising X uses
%       the segment below it, so with X = 0:5 and Y = [1 2 NaN 4 5 6] the
%       query 3 gives NaN here and 4 from interp1, and the query 1 gives 2
%       here and NaN from interp1. Remove or fill such values first.
%     - Unsorted X is refused (monotonicity error); interp1 sorts it.
%       Sort first: [X, i] = sort (X); Y = Y(i, :).
%     - Far extrapolation loses digits: the blend Y(k)*w + Y(k+1)*(1 - w)
%       cancels when |w| is large, so the error grows to about
%       |w| * eps * max (|Y(k)|, |Y(k+1)|). With Y(1) = 80.33 and
%       Y(2) = Y(1) + 2^-7, the query 1000 segment widths before X(1) is
%       341 ulp from the exact line and 5,750 widths before it 5,462 ulp;
%       interp1 (Y(k) + slope * (q - X(k))) stays within the last bit.
%     - The uniform grid (int32 (1)) on unequally spaced edges: not the
%       interpolation of the data (see below); interp1 has no such mode.
%
%   Edge vectors, queries and methods that need care:
%     - Repeated first edge, X(1) == X(2): refused (monotonicity error).
%     - NaN edges: refused in a falling X, accepted in a rising one, but
%       the results are then unreliable: queries in the segments next to an
%       interior NaN give NaN, and a NaN first or last edge turns the
%       search around, giving NaN or values from other segments anywhere.
%       Remove NaN edges first.
%     - Y needs exactly n rows; a longer or shorter table is refused.
%     - The uniform grid is exact only for exactly equal spacing, every
%       X(k) equal to X(1) + (k-1)*(X(2) - X(1)). For other edges it still
%       takes the segment from X(1) and X(2) - X(1) and extends that
%       segment's line: on X = [0 1 3 7] the query 2 lands in the segment
%       from 3 to 7. Edges that are only nearly equally spaced (linspace,
%       0:0.1:1, measured time stamps) may put a query close to an edge
%       into the neighbouring segment. When in doubt,
%       leave METHOD out. Measured time stamps are never exactly
%       equally spaced: their spacing X(2) - X(1) is itself rounded (about
%       4e-7 relative for 10 s datenum stamps, 1e-6 for POSIX seconds at
%       100 Hz), and the grid's position drifts by that error times the
%       number of segments: a few thousandths of a width over a day of
%       10 s datenum stamps, a third of a width over an hour of POSIX
%       seconds at 100 Hz. Queries that close to an edge go into the
%       neighbouring segment; on values near 80 with a jitter of 0.5
%       between samples that is 0.002 from interp1 after a day. Leave
%       METHOD out for time stamps.
%
%   Errors (identifier, when):
%     MATLAB:colblend:nargin        fewer than 3 inputs
%     MATLAB:colblend:nargout       more than 1 output requested
%     MATLAB:colblend:inputType     X, Y or XI not a real, full double array
%                                   (the message names its class, sparse
%                                   or complex, and the conversion)
%     MATLAB:colblend:edgeShape     X not a row or column of at least 2 values
%                                   (the message gives the size of X)
%     MATLAB:colblend:tableShape    Y with more than 3 dimensions, or its
%                                   number of rows not n (the message gives
%                                   the size of Y and its rows for the n
%                                   edges, and says when Y.' would fit)
%     MATLAB:colblend:queryShape    XI not a row or column vector (the
%                                   message gives the size of XI)
%     MATLAB:colblend:methodType    METHOD not an int32 array with at least
%                                   one element (int32(1), not 1 or 'equi')
%     MATLAB:colblend:tooLarge      a dimension of 2^31 or more
%     MATLAB:colblend:monotonicity  X neither rising nor strictly falling:
%                                   "Edge vector must be monotonically
%                                   non-decreasing"
%   No result is created when an error is raised.
%
%   Example:
%     x  = [0 1 2 3];
%     y  = 10 * [1 2 3] + ((1:4)').^2;       % 4-by-3, y(i,c) = 10c + i^2
%     yi = colblend (x, y, [-0.5 1.25 3.5], int32 (1))
%     % yi = [ 9.5   19.5   29.5
%     %       15.25  25.25  35.25
%     %       29.5   39.5   49.5 ]
%     yi = colblend (x, y, [-0.5 1.25 3.5])  % the search: the same here,
%                                            % and right for any X
%
%   See also vecblend, interp1.
