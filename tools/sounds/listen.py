"""How well a speech recogniser understands the spoken lines (Debian's pocketsphinx)."""

import os
import re
import shutil
import subprocess
import tempfile

MODEL = "/usr/share/pocketsphinx/model/en-us"
DICT = os.path.join(MODEL, "cmudict-en-us.dict")
VOWELS = {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER", "EY", "IH", "IY", "OW", "OY", "UH", "UW"}


def words(text):
    return re.findall(r"[a-z']+", text.lower())


def missing():
    """What is missing for recognising, or ""."""
    if not shutil.which("pocketsphinx_batch"):
        return "pocketsphinx_batch (apt-get install pocketsphinx pocketsphinx-en-us)"
    if not os.path.exists(DICT):
        return DICT + " (apt-get install pocketsphinx-en-us)"
    return ""


def pronunciations(wanted):
    found = {}
    with open(DICT, encoding="utf-8") as f:
        for line in f:
            word, _, phones = line.partition(" ")
            if word in wanted and word not in found:
                found[word] = phones.split()
    return found


def syllables(text, prons):
    return sum(sum(1 for p in prons[w] if p in VOWELS) for w in words(text))


def found_words(said, heard):
    """How many of the words said were heard, in order (longest common subsequence)."""
    row = [0] * (len(heard) + 1)
    for w in said:
        prev = 0
        for j, h in enumerate(heard):
            prev, row[j + 1] = row[j + 1], prev + 1 if w == h else max(row[j + 1], row[j])
    return row[-1]


def recognise(paths, texts=None):
    """What the recogniser hears in each file: free decoding with its English language model,
    or, given every line's text, choosing among those lines (a grammar of them)."""
    with tempfile.TemporaryDirectory() as work:
        ids = []
        for i, path in enumerate(paths):
            ids.append("u%03d" % i)
            subprocess.run(["sox", "-D", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1",
                            "-r", "16000", os.path.join(work, ids[-1] + ".raw"), "pad", "0.3", "0.3"], check=True)
        with open(os.path.join(work, "ctl"), "w") as f:
            f.write("\n".join(ids) + "\n")
        cmd = ["pocketsphinx_batch", "-adcin", "yes", "-cepdir", work, "-cepext", ".raw",
               "-ctl", os.path.join(work, "ctl"), "-hyp", os.path.join(work, "hyp"), "-logfn", os.devnull]
        if texts:
            lines = sorted({" ".join(words(t)) for t in texts})
            with open(os.path.join(work, "lines.gram"), "w") as f:
                f.write("#JSGF V1.0;\ngrammar lines;\npublic <line> = %s;\n" % " | ".join(lines))
            cmd += ["-jsgf", os.path.join(work, "lines.gram")]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        heard = {}
        with open(os.path.join(work, "hyp"), encoding="utf-8") as f:
            for line in f:
                m = re.match(r"(.*)\((u\d+) [-\d]+\)\s*$", line)
                if m:
                    heard[m.group(2)] = words(m.group(1))
        return [heard.get(i, []) for i in ids]
