#pragma once

// How many allocations the program has made through operator new, which the program that
// links allocation_count.cpp replaces with one that counts them.
long allocations_so_far();
