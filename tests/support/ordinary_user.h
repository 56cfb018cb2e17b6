#pragma once
// Runs a piece of a test as a user without privileges: in a forked child that gives up root
// for the "nobody" user and group when it has it, so that permission bits bind the code as
// they bind a person's account. The tests run as root in CI and as a person elsewhere; both
// take this path, none is skipped.

#include <functional>
#include <optional>

namespace qc::test {

// The work's result, or none when the child could not drop its privileges or did not finish.
// The work runs in a copy of the process: what it changes in memory is lost, what it changes
// on disk stays.
std::optional<bool> AsOrdinaryUser(const std::function<bool()>& work);

}  // namespace qc::test
