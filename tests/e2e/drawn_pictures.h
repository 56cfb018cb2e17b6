#pragma once
// Which pictures of the icon strip a panel drew in the last query of a probe run, told by matching
// each drawn picture against the strip-NN.bmp files the probe's "strip" action wrote.

#include <vector>

#include "e2e/probe_runner.h"

namespace qc::test {

// Strip indexes in drawing order; -1 for a picture that is none of the strip's. Empty when the
// run wrote no strip (the "strip" action is missing).
std::vector<int> DrawnStripPictures(const ProbeRunner& probe, const ProbeResult& result,
                                    const char* panel);

}  // namespace qc::test
