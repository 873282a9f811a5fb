% COLBLEND  Piecewise-linear interpolation of every column of a table.
%
%   YI = colblend (X, Y, XI)
%   YI = colblend (X, Y, XI, METHOD)
%
%   Interpolates the value table Y, given at the edges X, along its first
%   dimension at the queries XI. A query before the first edge or beyond the
%   last one is extended along the first or the last segment (linear
%   extrapolation, as interp1 (..., "linear", "extrap") does).
%
%   Inputs (X, Y and XI are real, full double arrays):
%     X       edge vector: a row or column of n >= 2 values. Either rising
%             (X(2) > X(1), no later value below its predecessor; repeated
%             values are allowed after the first pair) or strictly falling.
%     Y       value table: n-by-d2 or n-by-d2-by-d3, one row per edge.
%     XI      query vector: a row or a column of m values, or empty.
%     METHOD  optional int32 method code (its first element is used):
%               int32(1)  uniform grid: the segment is found with one
%                         division from X(1) and the spacing X(2) - X(1).
%                         The fast path; exact only for equally spaced
%                         edges.
%               other     bisection search, valid for any accepted X.
%             Without METHOD the search is used. Inputs after the fourth
%             are ignored.
%
%   Output:
%     YI      m-by-d2 (or m-by-d2-by-d3): Y's shape with m rows, whether XI
%             is a row or a column. Empty when XI is empty.
%
%   Every value is Y(k)*w + Y(k+1)*(1 - w), w = 1 - (q - X(k))/(X(k+1) - X(k)),
%   each operation rounded once (no fused multiply-add), so results are the
%   same bit for bit on every machine. A NaN query gives NaN.
%
%   Errors (identifier, when):
%     MATLAB:colblend:nargin        fewer than 3 inputs
%     MATLAB:colblend:inputType     X, Y or XI not a real, full double array
%     MATLAB:colblend:edgeShape     X not a row or column of at least 2 values
%     MATLAB:colblend:tableShape    Y with more than 3 dimensions, or its
%                                   number of rows not n
%     MATLAB:colblend:queryShape    XI not a row or column vector
%     MATLAB:colblend:methodType    METHOD not an int32 array with at least
%                                   one element (int32(1), not 1)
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
%
%   See also vecblend, interp1.
