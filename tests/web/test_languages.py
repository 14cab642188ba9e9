#!/usr/bin/env python3
"""The page's language and whether its words fit.

- Chosen: the browser's languages (navigator.languages) pick the page's
  language; ?lang= in the address chooses by hand, and one the game has no
  catalog for gives Japanese, the game's own.
- Fitted: in every language the game has (po/LINGUAS, and Japanese), at
  scale 1 and 2, every caption, the prompt, every menu entry and item, the
  end notice's button and every line of every message lies within its box
  as laid out in the page's own fonts: no text is cut, the menu bar keeps
  one row within the window, and no message line wraps where the source's
  does not."""

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import arguments, log, require, require_no_errors, run_test, served
import catalogs
import play_model as model
from browser import Browser
from page import Page
from test_series import check_words

CHOICES = [  # the browser's languages, the address's query, the page's language
    ("en-US,en", "", "en"),
    ("en-GB", "", "en"),
    ("fr-FR,en", "", "en"),
    ("fr-FR", "", "ja"),
    ("ja", "", "ja"),
    ("en-US", "lang=ja", "ja"),
    ("ja", "lang=en", "en"),
    ("en-US", "lang=fr", "ja"),
]

# Every box of a text, measured as laid out: what would be cut, and the
# menu bar's row.
MEASURE = r"""(() => {
  const cut = [];
  // Every box keeps its text on one line: a text wider than its box is cut.
  const over = (e) => e.scrollWidth > e.clientWidth;
  const shown = (e, f) => { const h = e.hidden; e.hidden = false; try { return f(); } finally { e.hidden = h; } };
  for (const id of ['caption-text', 'L01', 'L02', 'mes']) {
    const e = document.getElementById(id);
    shown(e, () => { if (over(e)) cut.push(id + ': ' + e.textContent); });
  }
  const caption = document.getElementById('caption');
  if (caption.scrollWidth > caption.clientWidth) cut.push('caption: ' + caption.textContent);
  const bar = document.getElementById('menubar').getBoundingClientRect();
  const entries = [...document.querySelectorAll('#menubar > .entry > [role=menuitem]')];
  const tops = new Set(entries.map((e) => Math.round(e.getBoundingClientRect().top)));
  const right = Math.max(...entries.map((e) => e.getBoundingClientRect().right));
  for (const menu of document.querySelectorAll('#menubar [role=menu]')) {
    shown(menu, () => {
      for (const item of menu.querySelectorAll('[role^=menuitem]')) {
        if (over(item)) cut.push(item.id + ': ' + item.textContent);
      }
    });
  }
  const ended = document.getElementById('ended');
  shown(ended, () => {
    for (const e of ended.querySelectorAll('p, button')) if (over(e)) cut.push(e.id + ': ' + e.textContent);
  });
  return {cut, entries: entries.length, rows: tops.size, right, barRight: bar.right};
})()"""

# The lines a message's text takes in the box, as laid out.
MESSAGE_LINES = r"""((text) => {
  const box = document.getElementById('message');
  const p = document.getElementById('message-text');
  p.textContent = text;
  box.show();
  try {
    const style = getComputedStyle(p);
    const inner = p.scrollHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    return Math.round(inner / parseFloat(style.lineHeight));
  } finally {
    box.close();
  }
})"""

# The texts shown in the message box, by tag.
MESSAGES = ("memorise", "first-try-find", "later-find", "miss", "too-many-tries", "play-over",
            "how-to-play", "changed-faces-numbers", "changed-faces-pictures", "changed-cards-3",
            "changed-cards-4", "changed-cards-5", "changed-speed-slow", "changed-speed-normal",
            "changed-speed-fast")


def messages(language):
    model.use_language(language)
    out = [model.version_text()] + [model.rating_text(hits) for hits in range(6)]
    return out + [catalogs.texts(language)[tag] for tag in MESSAGES]


def open_game(browser, server, query, name):
    page = Page(browser, name)
    page.open(server.url(query="&".join(q for q in ("trace", query) if q)))
    page.wait_line("prompt hidden", 0, 30)
    page.wait_until("!document.documentElement.classList.contains('unlabelled')",
                    "the page's words shown", 10)
    return page


def check_choices(args, server):
    for languages, query, chosen in CHOICES:
        with Browser(args.artefacts, name=f"choice-{languages}-{query}", language=languages) as b:
            page = open_game(b, server, query, "choice")
            model.use_language(chosen)
            check_words(page)
            require_no_errors(page)
            log(f"browser {languages!r}, address {query!r}: {chosen}")


def check_fit(args, server, language, scale):
    flags = [f"--force-device-scale-factor={scale}"]
    with Browser(args.artefacts, name=f"fit-{language}-{scale}", extra_flags=flags,
                 language=language) as browser:
        page = open_game(browser, server, f"lang={language}", f"fit-{language}-{scale}")
        require(page.eval("window.devicePixelRatio") == scale, "the page's scale")
        found = page.eval(MEASURE)
        require(found["entries"] == 6, f"the menu bar's entries: {found['entries']}")
        require(not found["cut"], f"{language} at {scale}x: cut: {found['cut']}")
        require(found["rows"] == 1 and found["right"] <= found["barRight"] + 0.5,
                f"{language} at {scale}x: the menu bar takes {found['rows']} rows, "
                f"its last entry ends at {found['right']} of {found['barRight']}")
        for text in messages(language):
            lines = page.eval(f"{MESSAGE_LINES}({text!r})")
            require(lines == text.count("\n") + 1,
                    f"{language} at {scale}x: {text!r} takes {lines} lines")
        page.screenshot(f"{args.artefacts}/{language}-{scale}x.png")
        require_no_errors(page)
        log(f"{language} at {scale}x: every text fits")


def body(args):
    with served(args) as (server, _):
        check_choices(args, server)
        for language in [catalogs.OWN_LANGUAGE, *catalogs.languages()]:
            for scale in (1, 2):
                check_fit(args, server, language, scale)


if __name__ == "__main__":
    run_test(body, arguments())
