#pragma once
// A loopback port that was free a moment ago, for a test that must name its port before a
// program of its own binds it (socket activation, a Windows portal under Wine). Another program
// could take it in between; on a test machine that is rare enough.

namespace qc::test {

int FreePort();

}  // namespace qc::test
