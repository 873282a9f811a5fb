% VECBLEND  Piecewise-linear interpolation of one value vector.
%
%   YI = vecblend (X, Y, XI)
%   YI = vecblend (X, Y, XI, 'equi')
%
%   Interpolates the values Y, given at the edges X, at every element of the
%   query array XI. A query before the first edge or beyond the last one is
%   extended along the first or the last segment (linear extrapolation,
%   as interp1 (..., "linear", "extrap") does).
%
%   Inputs (X, Y and XI are real, full double arrays):
%     X       edge vector: a row or column of n >= 2 values. Either rising
%             (X(2) > X(1), no later value below its predecessor; repeated
%             values are allowed after the first pair) or strictly falling.
%     Y       value vector of at least n values, any shape; Y(1:n) are used.
%     XI      query array of any shape, empty included.
%     METHOD  optional text (a char array; in MATLAB a string "equi" is
%             refused), read only when it is exactly the fourth and last
%             input:
%               'equi'    uniform grid (trailing blanks allowed): the segment
%                         is found with one division from X(1) and the
%                         spacing X(2) - X(1). The fast path, two queries at
%                         a time; exact only for equally spaced edges.
%               other     bisection search, valid for any accepted X. Case
%                         and leading blanks count: 'EQUI' and ' equi'
%                         select the search.
%             With three inputs, or five and more, the search is used.
%
%   Output:
%     YI      an array of XI's size: YI(j) is the value at XI(j).
%
%   Every value is Y(k)*w + Y(k+1)*(1 - w), w = 1 - (q - X(k))/(X(k+1) - X(k)),
%   each operation rounded once (no fused multiply-add), so results are the
%   same bit for bit on every machine and for both methods' code paths. A NaN
%   query gives NaN.
%
%   Errors (identifier, when):
%     MATLAB:vecblend:nargin        fewer than 3 inputs
%     MATLAB:vecblend:inputType     X, Y or XI not a real, full double array
%     MATLAB:vecblend:edgeShape     X not a row or column of at least 2 values
%     MATLAB:vecblend:valueCount    Y with fewer values than X
%     MATLAB:vecblend:methodType    exactly four inputs and the fourth is not
%                                   a text
%     MATLAB:vecblend:tooLarge      a dimension of 2^31 or more
%     MATLAB:colblend:monotonicity  X neither rising nor strictly falling:
%                                   "Edge vector must be monotonically
%                                   non-decreasing" (the same identifier as
%                                   colblend)
%   No result is created when an error is raised.
%
%   Example:
%     x = [0 1 3 7];  y = [10 20 45 30];
%     vecblend (x, y, 2)            % 32.5, the search
%     vecblend (x, y, 2, 'equi')    % 48.75: the grid 0:1:3 is assumed, so
%                                   % 2 falls in segment 3, from 3 to 7
%
%   See also colblend, interp1.
