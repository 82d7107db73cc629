// The photo viewer of the page for phones and tablets. Without it the
// thumbnails are plain links to the photos; with it a thumbnail opens its
// photo over the page. The address names the photo shown (#name, the link's
// own percent-encoded address), so a photo can be linked to, and Back closes
// the viewer: opening adds one history entry, moving to another photo
// replaces it.
(function () {
  'use strict';

  // The page writes dates as ISO 8601 (2024-07-01T10:20:30, the camera's own
  // clock); the reader sees them in their own language and order. Read as
  // the parts they are: the Date parser takes a date alone for UTC, which
  // would move it a day west of Greenwich.
  function localDate(iso) {
    var parts = /^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2})(?::(\d{2}))?)?/.exec(iso || '');
    if (!parts)
      return iso;
    var date = new Date(2000, 0, 1);
    date.setFullYear(+parts[1], +parts[2] - 1, +parts[3]);
    date.setHours(+(parts[4] || 0), +(parts[5] || 0), +(parts[6] || 0), 0);
    try {
      return date.toLocaleDateString(undefined, { year: 'numeric', month: 'short', day: 'numeric' });
    } catch (e) {
      return iso;
    }
  }

  Array.prototype.forEach.call(document.querySelectorAll('time[datetime]'), function (time) {
    time.textContent = localDate(time.getAttribute('datetime'));
  });

  var links = Array.prototype.slice.call(document.querySelectorAll('.album a.photo'));
  var viewer = document.getElementById('viewer');
  if (!viewer || links.length === 0)
    return;
  var figure = viewer.querySelector('figure');
  // Made here: an image element needs an address, and the page has none to
  // give it before a photo is chosen.
  var shown = document.createElement('img');
  shown.className = 'shown';
  figure.insertBefore(shown, figure.firstChild);
  var text = viewer.querySelector('.text');
  var download = viewer.querySelector('.download');
  var position = viewer.querySelector('.position');
  var closeButton = viewer.querySelector('.close');
  var previousButton = viewer.querySelector('.previous');
  var nextButton = viewer.querySelector('.next');
  var current = -1; // the photo shown; -1 while the viewer is closed
  var ownEntry = false; // the history entry of the photo was added by opening
  var hiddenBehind = []; // what the open viewer made inert
  var ahead = new Image();

  if (links.length === 1)
    viewer.classList.add('single');

  function decoded(address) {
    try {
      return decodeURIComponent(address);
    } catch (e) {
      return address;
    }
  }

  function address(i) {
    return links[i].getAttribute('href');
  }

  // What the viewer shows: the browser-ready photo where there is one,
  // otherwise the file itself.
  function picture(link) {
    return link.getAttribute('data-view') || link.getAttribute('href');
  }

  function indexInAddress() {
    var name = decoded(location.hash.slice(1));
    if (name === '')
      return -1;
    for (var i = 0; i < links.length; ++i) {
      if (decoded(address(i)) === name)
        return i;
    }
    return -1;
  }

  function loaded() {
    viewer.classList.remove('loading');
  }

  function showPhoto(i) {
    i = (i + links.length) % links.length;
    var opening = current < 0;
    current = i;
    var link = links[i];
    viewer.classList.add('loading');
    shown.src = picture(link);
    download.href = link.getAttribute('href');
    var thumbnail = link.querySelector('img');
    shown.alt = thumbnail ? thumbnail.alt : link.textContent;
    var date = link.getAttribute('data-date');
    text.textContent = link.getAttribute('data-caption') + (date ? ' · ' + localDate(date) : '');
    position.textContent = (i + 1) + ' / ' + links.length;
    if (links.length > 1)
      ahead.src = picture(links[(i + 1) % links.length]);
    if (opening)
      openViewer();
  }

  function openViewer() {
    viewer.hidden = false;
    document.documentElement.classList.add('viewing');
    // Everything behind the dialog leaves the focus order and the
    // accessibility tree while it is open.
    Array.prototype.forEach.call(document.body.children, function (element) {
      if (element !== viewer && !element.inert) {
        element.inert = true;
        hiddenBehind.push(element);
      }
    });
    closeButton.focus();
  }

  function hideViewer() {
    if (current < 0)
      return;
    var link = links[current];
    current = -1;
    viewer.hidden = true;
    viewer.classList.remove('loading');
    shown.removeAttribute('src');
    download.removeAttribute('href');
    document.documentElement.classList.remove('viewing');
    hiddenBehind.forEach(function (element) {
      element.inert = false;
    });
    hiddenBehind = [];
    // Back to the photo last shown, so the page is where the viewer left it.
    link.focus({ preventScroll: true });
    if (link.scrollIntoView)
      link.scrollIntoView({ block: 'nearest' });
  }

  function open(i) {
    showPhoto(i);
    ownEntry = true;
    location.hash = address(current);
  }

  function step(by) {
    showPhoto(current + by);
    location.replace('#' + address(current));
  }

  function close() {
    if (current < 0)
      return;
    if (ownEntry) {
      ownEntry = false;
      history.back(); // the address change hides the viewer
      return;
    }
    hideViewer();
    try {
      history.replaceState(null, '', location.pathname + location.search);
    } catch (e) {
      location.replace('#');
    }
  }

  // The address decides: Back, Forward and a typed #name all land here.
  function followAddress() {
    var i = indexInAddress();
    if (i < 0) {
      ownEntry = false;
      hideViewer();
    } else if (i !== current) {
      showPhoto(i);
    }
  }

  function focusable() {
    return [closeButton, download, previousButton, nextButton].filter(function (button) {
      return button.offsetParent !== null;
    });
  }

  // Tab and Shift+Tab go round the viewer's buttons.
  function keepFocusInside(event) {
    var buttons = focusable();
    var first = buttons[0];
    var last = buttons[buttons.length - 1];
    var active = document.activeElement;
    if (!viewer.contains(active)) {
      first.focus();
    } else if (event.shiftKey && active === first) {
      last.focus();
    } else if (!event.shiftKey && active === last) {
      first.focus();
    } else {
      return;
    }
    event.preventDefault();
  }

  links.forEach(function (link, i) {
    link.addEventListener('click', function (event) {
      // A new tab or window, as the user asked.
      if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey)
        return;
      event.preventDefault();
      open(i);
    });
  });

  shown.addEventListener('load', loaded);
  shown.addEventListener('error', loaded);
  closeButton.addEventListener('click', close);
  previousButton.addEventListener('click', function () {
    step(-1);
  });
  nextButton.addEventListener('click', function () {
    step(1);
  });
  // A tap beside the photo, on the dark backdrop, closes.
  figure.addEventListener('click', function (event) {
    if (event.target === figure)
      close();
  });

  document.addEventListener('keydown', function (event) {
    if (current < 0 || event.altKey || event.ctrlKey || event.metaKey)
      return;
    switch (event.key) {
    case 'Escape':
      close();
      break;
    case 'ArrowRight':
      step(1);
      break;
    case 'ArrowLeft':
      step(-1);
      break;
    case 'Home':
      step(-current);
      break;
    case 'End':
      step(links.length - 1 - current);
      break;
    case 'Tab':
      keepFocusInside(event);
      return;
    default:
      return;
    }
    event.preventDefault();
  });
  document.addEventListener('focusin', function (event) {
    if (current >= 0 && !viewer.contains(event.target))
      closeButton.focus();
  });

  // Swipe left or right for the next or previous photo, down to close; not
  // while the page is zoomed in, where a swipe moves around the photo.
  var touchStart = null;
  viewer.addEventListener('touchstart', function (event) {
    touchStart = event.touches.length === 1
      ? { x: event.touches[0].clientX, y: event.touches[0].clientY }
      : null;
  }, { passive: true });
  viewer.addEventListener('touchend', function (event) {
    var start = touchStart;
    touchStart = null;
    if (!start || event.changedTouches.length !== 1
        || (window.visualViewport && window.visualViewport.scale > 1.01))
      return;
    var dx = event.changedTouches[0].clientX - start.x;
    var dy = event.changedTouches[0].clientY - start.y;
    if (Math.abs(dx) > 40 && Math.abs(dx) > 1.5 * Math.abs(dy))
      step(dx < 0 ? 1 : -1);
    else if (dy > 80 && dy > 1.5 * Math.abs(dx))
      close();
  });

  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', function () {
      viewer.classList.toggle('zoomed', window.visualViewport.scale > 1.01);
    });
  }

  window.addEventListener('hashchange', followAddress);
  followAddress(); // a link to one photo opens it
})();
