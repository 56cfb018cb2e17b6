/*
 * Gives each program test a fresh folder as its run directory, newly created globals and form, and
 * panels set to record their operations. TearDown releases these and deletes the folder, ignoring
 * any errors. FileBytes and WriteFile take paths relative to that folder.
 */
#include "support/program_fixture.h"

#include <fstream>
#include <iterator>

#include "primitives/files.h"
#include "primitives/native_path.h"
#include "program/form_state.h"
#include "program/globals.h"
#include "support/gbk_literal.h"
#include "support/test_folder.h"

namespace qc::test {

void ProgramTest::SetUp() {
  dir_ = FreshFolder("qc-test-");
  CreateGlobals();
  CreateForm();
  RunDirectory = TextPath(dir_);
  StartGraphicsLayer(&GraphicsToken);
  for (const NamedPanel& named : NamedPanels(Form()))
    named.panel->SetRecording(Recording::On);
}

void ProgramTest::TearDown() {
  ReleaseGlobals();
  DestroyForm();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string ProgramTest::FileBytes(const std::string& relative) const {
  std::ifstream in(dir_ / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ProgramTest::WriteFile(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(dir_ / relative, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Keeps only the WriteAtOp entries and converts each one's text from GBK to UTF-8, so that tests
// can compare it with ordinary string literals.
std::vector<std::string> WrittenTexts(const std::vector<PanelOp>& ops) {
  std::vector<std::string> texts;
  for (const PanelOp& op : ops) {
    if (const auto* write = std::get_if<WriteAtOp>(&op))
      texts.push_back(Utf8(write->text));
  }
  return texts;
}

}  // namespace qc::test
