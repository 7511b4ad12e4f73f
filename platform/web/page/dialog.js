// A view over the game (the kept games, the progress): a dialog of its own that pauses the
// game while it is open and, on closing, goes on with it only if it was the one that paused it.
// Its keys are its own: Enter works its buttons, Escape closes it.
var ZirkDialog = (function () {
  function install(page, id, label) {
    var element = document.createElement('section');
    element.id = id;
    element.setAttribute('role', 'dialog');
    element.setAttribute('aria-label', label);
    element.dataset.keepsPause = '';
    element.hidden = true;
    document.body.appendChild(element);
    var pausedByDialog = false;

    function show() {
      if (!page.paused()) {
        page.pause();
        pausedByDialog = page.paused();
      }
      page.keepPause(true);
      element.hidden = false;
    }

    function hide(goOn) {
      element.hidden = true;
      page.keepPause(false);
      if (goOn && pausedByDialog) page.resume();
      pausedByDialog = false;
    }

    // The dialog's foot: its Close button, going on with the game.
    function appendClose() {
      var closing = document.createElement('div');
      closing.className = 'close';
      var closeButton = document.createElement('button');
      closeButton.type = 'button';
      closeButton.name = 'close';
      closeButton.textContent = 'Close';
      closeButton.addEventListener('click', function () { hide(true); });
      closing.appendChild(closeButton);
      element.appendChild(closing);
    }

    element.addEventListener('keydown', function (event) {
      event.stopPropagation();
      if (event.code === 'Escape') { event.preventDefault(); hide(true); }
    });
    element.addEventListener('keyup', function (event) { event.stopPropagation(); });

    return { element: element, show: show, hide: hide, appendClose: appendClose };
  }

  return { install: install };
})();
