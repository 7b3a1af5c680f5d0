#pragma once

class HttpServer;

// The vendor's blog feed, which the home screen lists as news. Public, as the blog is.
//
// GET blog/feed: an RSS 2.0 document of three news; GET blog/feed/atom: the same news
// as an Atom feed.
//
// Test routes (only with --test-routes): GET standin/blog/feed/down answers 503;
// GET standin/blog/feed/garbage answers a page that is no feed.
namespace BlogRoutes {

void registerRoutes(HttpServer& server);

} // namespace BlogRoutes
