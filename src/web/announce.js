// Tells the player's screen reader what happens on the table, through the
// page's polite live region (#announcement, outside the table and hidden
// from sight). Each announcement empties the region and fills it anew, so
// that the same words twice in a row are told twice, and a newer one takes
// the place of one the screen reader has not finished. Nothing waits for it.
var porukaminAnnouncer = (function () {
  function announce(text) {
    const words = document.createElement('span');
    words.textContent = text;
    document.getElementById('announcement').replaceChildren(words);
  }

  // A face told that has since turned down leaves the region: nobody reads
  // it there later. An emptied region says nothing.
  function withdraw() {
    document.getElementById('announcement').replaceChildren();
  }

  return { announce, withdraw };
})();
