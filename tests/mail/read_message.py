"""Reads a stored e-mail with Python's email package for the mail tests.

Usage: read_message.py MESSAGE.eml OUTDIR
Writes OUTDIR/headers (decoded header values, "Name: value" a line),
OUTDIR/text (the decoded text part), OUTDIR/attachments/<decoded file name>
(the decoded bytes), OUTDIR/types ("<file name>\t<content type>" a line)
and OUTDIR/defects (the number of faults the parser found).
"""
import email
import email.policy
import os
import sys

path, out = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    msg = email.message_from_binary_file(f, policy=email.policy.default)
os.makedirs(os.path.join(out, "attachments"), exist_ok=True)
defects = len(msg.defects)
with open(os.path.join(out, "headers"), "w", encoding="utf-8") as f:
    for name in ("Subject", "From", "To", "Cc", "Reply-To", "Date", "Message-ID", "Bcc", "X-Mailer"):
        if msg[name] is not None:
            f.write("%s: %s\n" % (name, str(msg[name]).replace("\n", " ")))
body = msg.get_body(preferencelist=("plain",))
with open(os.path.join(out, "text"), "w", encoding="utf-8", newline="") as f:
    f.write(body.get_content() if body is not None else "")
with open(os.path.join(out, "types"), "w", encoding="utf-8") as types:
    for part in msg.walk():
        defects += len(part.defects)
    for part in msg.iter_attachments():
        name = part.get_filename()
        with open(os.path.join(out, "attachments", name), "wb") as f:
            f.write(part.get_payload(decode=True))
        types.write("%s\t%s\n" % (name, part.get_content_type()))
with open(os.path.join(out, "defects"), "w") as f:
    f.write(str(defects))
