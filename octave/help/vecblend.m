% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% VECBLEND  Linear interpolation and extrapolation of one vector of values.
%
%   YI = vecblend (X, Y, XI)
%   YI = vecblend (X, Y, XI, 'equi')
%
%   Interpolates the values Y, given at the edges X, at every element of
%   XI, and extends the first and the last segment beyond the edges (linear
%   extrapolation). For finite queries on strictly rising or falling edges
%   that is interp1 (X, Y, XI, "linear", "extrap") up to rounding in the
%   last bits. Every value is Y(k)*w + Y(k+1)*(1 - w),
%   w = 1 - (q - X(k))/(X(k+1) - X(k)), each operation rounded once: the
%   same bits on every machine. For a table of columns, see colblend.
%
%   Inputs (real, full double arrays):
%     X   edges, a row or column of n >= 2 values: rising (X(2) > X(1),
%         repeats allowed after that) or strictly falling. NaN edges are
%         refused in falling X and make any result unreliable in rising X.
%     Y   at least n values, in any orientation (at most one dimension
%         above 1; a matrix is refused); values after Y(n) are ignored.
%     XI  queries, an array of any shape, empty included.
%   The result YI has the size of XI. One output only.
%
%   Methods (the fourth input; with five or more inputs, the search):
%     (none)    bisection search: right for every accepted X.
%     'equi'    uniform grid (trailing blanks allowed): the segment from
%               X(1) and X(2) - X(1), with one division. The fast path,
%               exact only for exactly equal spacing; on other edges
%               (linspace, measured time stamps) it may take a
%               neighbouring segment. If in doubt, leave it out.
%     'spline', 'nearest', 'pchip', 'cubic', 'previous', 'next',
%     'makima', 'v5cubic' (any case, also after blanks and '*', also
%     with five inputs): refused; use interp1.
%     any other text ('linear', 'EQUI', ' equi'): the search.
%   Of four inputs, a fourth that is not a char array is refused.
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
%     MATLAB:vecblend:nargin        fewer than 3 inputs
%     MATLAB:vecblend:nargout       more than 1 output
%     MATLAB:vecblend:inputType     X, Y or XI not a real, full double
%     MATLAB:vecblend:edgeShape     X not a vector of at least 2 values
%     MATLAB:vecblend:valueShape    Y with two dimensions above 1
%     MATLAB:vecblend:valueCount    Y with fewer values than X
%     MATLAB:vecblend:methodType    a fourth input that is not a text
%     MATLAB:vecblend:unsupportedMethod  'spline' and the like
%     MATLAB:vecblend:tooLarge      a dimension of 2^31 or more
%     MATLAB:colblend:monotonicity  X neither rising nor strictly falling
%   Each message says what was given; nothing is created on an error.
%
%   Examples:
%     x = [0 1 3 7];  y = [10 20 45 30];
%     vecblend (x, y, [-1 2 8])      % [0 32.5 26.25]
%     interp1 (x, y, [-1 2 8], "linear", "extrap")   % the same
%     vecblend (x, y, 2, 'equi')     % 48.75: X is not equally spaced
%
%     vecblend (x, y', [0.5 2.5])    % 1-by-2, the shape of XI: [15 38.75]
%     interp1 (x, y', [0.5 2.5])     % 1-by-2 as well
%     colblend (x, y', [0.5 2.5])    % 2-by-1: one row per query
%
%   See also colblend, interp1.
