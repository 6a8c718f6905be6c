#pragma once

// The smallest and the largest of n >= 1 values.
double minOfValues(const double *values, int n);
double maxOfValues(const double *values, int n);
