/*
 * Checks clipboard formats and the data object that carries them: a registered name maps to one
 * number in every process and to a MIME type and back, and data is stored by format. The first
 * test forks a child to register a name in another process and compares its number, received
 * through a pipe, with the parent's. The last test covers the clipboard's text without a display.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "error_expect.h"
#include "forms/clipboard.h"
#include "forms/data_object.h"
#include "no_display.h"

namespace forms {
namespace {

class DataObjectTest : public testing::NoDisplayTest {};

TEST_F(DataObjectTest, AFormatNameGetsTheSameNumberInEveryProcess) {
  int channel[2];
  ASSERT_EQ(0, ::pipe(channel));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child ends by _exit, so it neither goes on with the remaining tests nor runs the parent's
  // exit handlers.
  if (child == 0) {
    int16_t format = RegisterClipboardFormat("Quorvane Node");
    ::_exit(::write(channel[1], &format, sizeof format) == sizeof format ? 0 : 1);
  }
  int16_t theirs = 0;
  // The read blocks until the child has written, so the child registers the name before the parent
  // does.
  ASSERT_EQ(static_cast<ssize_t>(sizeof theirs), ::read(channel[0], &theirs, sizeof theirs));
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(channel[0]), ::close(channel[1]);
  // The different case shows that names are matched without regard to it.
  EXPECT_EQ(theirs, RegisterClipboardFormat("quorvane node"));
  EXPECT_LT(theirs, 0);  // 0xC000 and up read negative
  int16_t other = RegisterClipboardFormat("Quorvane Record");
  EXPECT_NE(theirs, other);
  EXPECT_EQ("Quorvane Record", clipboard_format_name(other).value());
  EXPECT_EQ("application/x-quorvane-Quorvane Record", mime_type(other));
  EXPECT_EQ(other, format_of_mime_type(mime_type(other)));
  EXPECT_COM_ERROR(5, RegisterClipboardFormat("two\nlines"));
}

TEST_F(DataObjectTest, AMimeTypeOfANameNoProcessRegisteredNamesNoFormat) {
  struct Case {
    const char *mime;
    bool known;
  };
  RegisterClipboardFormat("NC_TABLE");
  // A name matches in any case, but a name not registered, an empty one or a number too large for
  // a format yields no value instead of an error.
  for (const Case &c : {Case{"application/x-quorvane-nc_table", true}, Case{"text/plain", true},
                        Case{"application/x-quorvane-format-7", true}, Case{"application/x-quorvane-format-1", false},
                        Case{"application/x-quorvane-NC_Unseen", false},
                        Case{"application/x-quorvane-format-99999999999", false}, Case{"application/x-quorvane-", false},
                        Case{"image/png", false}}) {
    EXPECT_EQ(c.known, format_of_mime_type(c.mime).has_value()) << c.mime;
  }
  // The unseen name was not registered by reading it: it comes after a name registered now.
  int16_t marker = RegisterClipboardFormat("NC_Marker");
  // Numbers are given in sequence, so an earlier registration of the unseen name would have put it
  // before the marker.
  EXPECT_EQ(marker + 1, RegisterClipboardFormat("NC_Unseen"));
}

TEST_F(DataObjectTest, DataTravelsByFormat) {
  DataObject data;
  int16_t node = RegisterClipboardFormat("Quorvane Node");
  data.SetText("text");
  // The explicit length is needed because a plain literal would end at its leading zero byte.
  data.SetData(node, std::string("\0\1", 2));
  // The registered format's number is negative and comes before cf_text, although the text was set
  // first.
  EXPECT_EQ((std::vector<int16_t>{node, cf_text}), data.formats());
  EXPECT_EQ(std::string("\0\1", 2), data.GetData(node));
  EXPECT_COM_ERROR(461, data.GetData(2));
}

TEST_F(DataObjectTest, TheClipboardWithoutADisplayKeepsTextInTheProcess) {
  Clipboard::Clear();
  // The literal is split because "e" is a hex digit and would be read as part of the \xdf escape.
  Clipboard::SetText("Gr\xf6\xdf" "e");
  EXPECT_EQ("Gr\xf6\xdf" "e", Clipboard::GetText());
  EXPECT_TRUE(Clipboard::GetFormat(cf_text));
}

}  // namespace
}  // namespace forms
