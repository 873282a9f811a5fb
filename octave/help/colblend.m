% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% COLBLEND  Linear interpolation and extrapolation of every column of a table.
%
%   YI = colblend (X, Y, XI)
%   YI = colblend (X, Y, XI, METHOD)
%
%   Interpolates the table Y, given at the edges X, along its first
%   dimension at the queries XI, and extends the first and the last segment
%   beyond the edges (linear extrapolation). For finite queries on strictly
%   rising or falling edges that is interp1 (X, Y, XI, "linear", "extrap")
%   up to rounding in the last bits. Every value is Y(k)*w + Y(k+1)*(1 - w),
%   w = 1 - (q - X(k))/(X(k+1) - X(k)), each operation rounded once: the
%   same bits on every machine. For one vector of values, see vecblend.
%
%   Inputs (real, full double arrays):
%     X   edges, a row or column of n >= 2 values: rising (X(2) > X(1),
%         repeats allowed after that) or strictly falling. NaN edges are
%         refused in falling X and make any result unreliable in rising X.
%     Y   the table, n-by-d2 or n-by-d2-by-d3: one row per edge.
%     XI  queries, a row or column of m values, or empty.
%   The result YI is m-by-d2 (or m-by-d2-by-d3), one row per query, for
%   a row XI too. One output only.
%
%   Methods (METHOD is an int32 array, its first element read; a double 1
%   or a text is refused):
%     (none)    bisection search: right for every accepted X.
%     int32(1)  uniform grid: the segment from X(1) and X(2) - X(1), with
%               one division. The fast path, exact only for exactly equal
%               spacing; on other edges (linspace, measured time stamps)
%               it may take a neighbouring segment. If in doubt, leave it
%               out. Other int32 codes mean the search. Inputs after the
%               fourth are ignored.
%
%   Differences from interp1 (X, Y, XI, "linear", "extrap"):
%     - XI = Inf or -Inf gives NaN, unless the end segment's two values
%       have opposite signs; interp1 gives Inf or -Inf unless it is flat.
%     - On a step, X(k) == X(k+1), the query X(k) gives Y(k), interp1
%       Y(k+1): X = [0 1 1 2], Y = [0; 1; 5; 6] and XI = 1 give 1 here
%       and 5 from interp1.
%     - A repeated last edge gives NaN at and beyond it; interp1 extends
%       the segment before it.
%     - A NaN in Y gives NaN in the two segments beside it in both, but a
%       query on an edge takes the segment below: X = 0:5 and
%       Y = [1; 2; NaN; 4; 5; 6] give 2 and NaN at XI = 1 and 3 here, NaN
%       and 4 from interp1.
%     - Unsorted X is refused; interp1 sorts it.
%     - Far outside the edges the blend cancels: the error grows to about
%       |w| * eps * max (|Y(k)|, |Y(k+1)|); interp1 stays within 1 ulp.
%     - The uniform grid on unequal edges is not the interpolation of the
%       data: on X = [0 1 3 7] the query 2 falls in the segment 3 to 7.
%
%   Errors (identifier: when):
%     MATLAB:colblend:nargin        fewer than 3 inputs
%     MATLAB:colblend:nargout       more than 1 output
%     MATLAB:colblend:inputType     X, Y or XI not a real, full double
%     MATLAB:colblend:edgeShape     X not a vector of at least 2 values
%     MATLAB:colblend:tableShape    Y above 3-D, or its rows not n
%     MATLAB:colblend:queryShape    XI not a vector
%     MATLAB:colblend:methodType    METHOD not a non-empty int32 array
%     MATLAB:colblend:tooLarge      a dimension of 2^31 or more
%     MATLAB:colblend:monotonicity  X neither rising nor strictly falling
%   Each message says what was given; nothing is created on an error.
%
%   Examples:
%     x = [0 1 2 3];  y = [0 10; 1 20; 4 30; 9 40];
%     colblend (x, y, [-1 1.5 4])      % [-1 0; 2.5 25; 14 50]
%     interp1 (x, y, [-1 1.5 4], "linear", "extrap")   % the same
%
%     yi = colblend (x, y(:, 1), [0.5 2.5])   % 2-by-1: [0.5; 6.5]
%     interp1 (x, y(:, 1), [0.5 2.5])         % 1-by-2: [0.5 6.5]
%     % yi - interp1 (...) broadcasts to 2-by-2: compare yi.' instead.
%
%   See also vecblend, interp1.
